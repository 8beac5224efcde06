#pragma once

#include "storage/outcome.h"

#include <QString>

namespace ts {

struct LoginValues;

// The station's own settings kept in shezhi.ini: what every printout says of
// the station, whether stock shortages are told and whether prints are
// previewed. Saving writes the file and the running program's values at
// once, so the next print and the next order already follow them.
namespace station {

struct Info {
    QString name;      // 水店名称
    QString phone;     // 联系电话
    QString slogan;    // 服务用语
    bool stockWarning = true;  // 库存提示: "提示" / "不提示"
};

Info current(const LoginValues& login);
Outcome saveInfo(const QString& programDir, const Info& info, LoginValues& login);
// 打印预览: "预览" / "不预览".
Outcome savePrintPreview(const QString& programDir, bool preview, LoginValues& login);

} // namespace station
} // namespace ts
