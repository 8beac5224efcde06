#pragma once

#include <QObject>

namespace ts {

class Db;

// Order lines were committed (entered, delivered, paid, changed). The order
// board listens here instead of every form knowing the main window.
class OrderEvents : public QObject {
    Q_OBJECT
public:
    static OrderEvents& instance();

    // Queued inside the operation that changed order lines and told once it
    // has committed: a listener reads the database and must see what was
    // written, and must not hear of a change that was rolled back.
    static void announce(Db& db);

signals:
    void ordersChanged();
};

} // namespace ts
