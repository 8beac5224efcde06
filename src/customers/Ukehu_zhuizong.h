#pragma once

#include "customers/customer_history.h"
#include "widgets/form_registry.h"

#include <QMap>

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace ts {

class DataGrid;

// "客户追踪": everything the station recorded for one customer, page by
// page: orders, ticket purchases, rented and borrowed buckets, dispensers,
// water cards. Every page prints its list.
class TFkehu_zhuizong : public Form {
    Q_OBJECT
public:
    explicit TFkehu_zhuizong(QWidget* parent = nullptr);

    // The customer (客户资料.id) the window shows; set before it is shown.
    void setCustomer(qint64 id) { customerId_ = id; }
    qint64 customer() const { return customerId_; }

    void search();  // 查询: the lists of the page in front
    // The 打印 of a page, into a PDF instead of the preview.
    bool printTo(CustomerHistory::Page page, const QString& pdf);

    DataGrid* grid(CustomerHistory::Page page) const { return grids_.value(page); }
    QTabWidget* pages() const { return pages_; }
    // Brings the page (and its sub-page) to the front and lists it.
    void showPage(CustomerHistory::Page page);

protected:
    void reload() override;

private:
    HistoryPeriod period() const;
    QWidget* makePage(CustomerHistory::Page page);
    QTabWidget* makeSubPages(const QList<QPair<CustomerHistory::Page, const char*>>& pages);
    void loadShownPage();
    void load(CustomerHistory::Page page);
    printing::Printout printout(CustomerHistory::Page page) const;

    qint64 customerId_ = 0;
    QString customerName_;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* address_;
    QLineEdit* lastOrder_;
    QLineEdit* units_;
    QLineEdit* orders_;
    QRadioButton* all_;
    QRadioButton* between_;
    QDateEdit* from_;
    QDateEdit* to_;
    QTabWidget* pages_;
    QMap<CustomerHistory::Page, DataGrid*> grids_;
    QMap<CustomerHistory::Page, QWidget*> pageWidgets_;
    // The pages of each tab of the top row.
    QList<QList<CustomerHistory::Page>> tabPages_;
    HistoryPeriod shownPeriod_;
};

} // namespace ts
