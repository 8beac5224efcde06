#pragma once

namespace ts {

class Tmain;

// Empty buckets booked in and out by hand, sold and exchanged, the stock
// view and the two day books.
void wireEmptyForms(Tmain& main);

} // namespace ts
