#pragma once

#include "printing/printout.h"

#include <QString>
#include <QStringList>

// The sheet of paper tickets a registered run is printed on.
//
//   QStringList numbers;
//   desk.registerRun(run, &numbers);
//   showPreview(this, printing::ticketSheet({run.product, run.unitPrice, numbers, name, phone}),
//               PreviewWait::UntilClosed);
namespace ts::printing {

struct TicketSheet {
    QString product;    // 商品名称
    QString unitPrice;  // 单价, as the operator typed it
    QStringList numbers;
    QString stationName;   // 水店名称
    QString stationPhone;  // 联系电话
};

// How many tickets one A4 page holds: two columns of four.
inline constexpr int kTicketsPerPage = 8;

// A4 portrait, two columns of framed tickets, each with its title, product,
// number, unit price, the station's welcome line and "盖章有效". A run without
// numbers gives one empty page.
Printout ticketSheet(const TicketSheet& sheet);

} // namespace ts::printing
