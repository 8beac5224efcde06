#pragma once

namespace ts {

class Tmain;

// Buckets rented out and lent, taken back, loans turned into rentals, and
// the lists of rentals, returns and loan returns.
void wireBucketForms(Tmain& main);

} // namespace ts
