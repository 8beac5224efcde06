#include "app/Ucard_wiring.h"

#include "app/Umain.h"
#include "app/Umain_board.h"
#include "customers/customer_picker.h"
#include "prepaid/Ushuika_shengyu_chaxun.h"
#include "prepaid/Ushuika_xiaoshou_chaxun.h"
#include "prepaid/Ushuika_xufei.h"
#include "prepaid/Ushuipiao_chaxun.h"
#include "prepaid/Ushuipiao_genzong.h"
#include "prepaid/Ushuipiao_huishou_chaxun.h"
#include "prepaid/Ushuipiao_shengyu_chaxun.h"
#include "prepaid/Ushuipiao_xiaoshou_chaxun.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

#include <QDialog>
#include <QMetaObject>

namespace ts {

namespace {

// Hands a picked customer to the registered form of class T, creating it if
// the list was opened before the form ever was.
template <class T> void receiveCustomer(const QString& mode)
{
    CustomerPicker::instance().receive(mode, [](const PickedCustomer& c) {
        if (auto* form = FormRegistry::instance().get<T>())
            form->fillCustomer(c.row);
    });
}

} // namespace

void wireCardForms(Tmain& main)
{
    FormRegistry& forms = FormRegistry::instance();
    forms.add<Tshuipiao_xiaoshou_chaxun>();
    forms.add<Tshuipiao_shengyu_chaxun>();
    forms.add<Tshuipiao_huishou_chaxun>();
    forms.add<TFshuipiao_genzong>();
    forms.add<Tshuipiao_chaxun>();
    forms.add<TFshuika_xufei>();
    forms.add<Tshuika_xiaoshou_chaxun>();
    forms.add<TFshuika_shengyu_chaxun>();

    for (const char* form : {"Tshuipiao_xiaoshou_chaxun", "Tshuipiao_shengyu_chaxun", "Tshuipiao_huishou_chaxun",
                             "TFshuipiao_genzong", "Tshuipiao_chaxun", "TFshuika_xufei", "Tshuika_xiaoshou_chaxun",
                             "TFshuika_shengyu_chaxun"}) {
        const QString name = QString::fromLatin1(form);
        main.registerForm(name, Tmain::Opener([name](QWidget* parent) { openModal(name, parent); }));
    }

    // The board's "..." beside the day's ticket sales and take-backs.
    if (MainBoard* board = main.board()) {
        board->setTodaysList(QStringLiteral("水票销售"),
                             [](QWidget* parent) { openToday<Tshuipiao_xiaoshou_chaxun>(parent); });
        board->setTodaysList(QStringLiteral("水票回收"),
                             [](QWidget* parent) { openToday<Tshuipiao_huishou_chaxun>(parent); });
    }

    receiveCustomer<TFshuika_xufei>(QStringLiteral("水卡销售"));
    receiveCustomer<Tshuipiao_xiaoshou_chaxun>(QStringLiteral("水票销售查询"));
    receiveCustomer<Tshuipiao_shengyu_chaxun>(QStringLiteral("水票剩余查询"));
    receiveCustomer<Tshuika_xiaoshou_chaxun>(QStringLiteral("水卡销售查询"));
    receiveCustomer<TFshuika_shengyu_chaxun>(QStringLiteral("水卡剩余查询"));

    // The correction dialog belongs to the ticket entry forms; it is known
    // here by its name and told the balance row through its prepare slot.
    Tshuipiao_shengyu_chaxun::setCorrectionOpener([](qint64 id, QWidget* parent) {
        auto* dialog = qobject_cast<QDialog*>(FormRegistry::instance().form(QStringLiteral("Tshuipiao_shengyu_genggai")));
        if (!dialog || !QMetaObject::invokeMethod(dialog, "prepare", Qt::DirectConnection, Q_ARG(qint64, id)))
            return;
        execOver(dialog, parent);
    });
}

} // namespace ts
