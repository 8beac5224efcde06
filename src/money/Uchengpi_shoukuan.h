#pragma once

#include "widgets/form_registry.h"

#include <QList>

class QComboBox;
class QTreeWidget;

namespace ts {

// "成批收款": the unpaid lines the board lists, paid in cash at once, their
// empty water buckets into one warehouse.
class TFchengpi_shoukuan : public Form {
    Q_OBJECT
public:
    explicit TFchengpi_shoukuan(QWidget* parent = nullptr);

    // The lines the board shows, by id; read again on every showing.
    void setLines(const QList<qint64>& ids);

    QTreeWidget* list() const { return list_; }
    QList<qint64> checkedIds() const;

protected:
    void reload() override;

private:
    void checkAll();
    void receive();

    QTreeWidget* list_;
    QComboBox* warehouse_;
    QList<qint64> ids_;
};

} // namespace ts
