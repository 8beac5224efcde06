/*
 * Checks that wireCustomerForms ties the main window's actions to the customer forms. The two menu
 * entries and the toolbar entry for the list show the registered Tkehu_list as a plain window that
 * is not modal, and they clear any pick mode left on it. The region and type setup entries open a
 * modal dialog.
 */
#include "app/Umain.h"
#include "app/Ucustomer_wiring.h"
#include "customers/Ukehu_leixing.h"
#include "customers/Ukehu_list.h"
#include "customers/Uqvyu_shezhi.h"
#include "session/login_values.h"
#include "support/forms/form_fixture.h"
#include "support/test_db.h"
#include "widgets/form_registry.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace ts {
namespace {

using namespace ts::test;

class CustomerWiringTest : public FormTest {};

TEST_P(CustomerWiringTest, MainEntriesOpenTheListForManagingAndTheSetupFormsModally)
{
    LoginValues login;
    // Nine rights rows of 31 '1' characters each, so no entry fails the isEnabled check for want
    // of a right.
    login.rights = QStringList(9, QString(31, QLatin1Char('1')));
    Tmain main(login);
    wireCustomerForms(main);

    auto* list = FormRegistry::instance().get<Tkehu_list>();
    ASSERT_NE(list, nullptr);
    for (const char* entry : {"客户资料管理", "最后订水时间查询", "toolbar/客户资料"}) {
        SCOPED_TRACE(entry);
        // A pick mode left over from earlier use, which triggering the entry must clear.
        list->setPickMode(QStringLiteral("销售1"));
        QAction* a = main.action(QString::fromUtf8(entry));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_TRUE(list->isVisible());
        EXPECT_FALSE(list->isModal());
        EXPECT_TRUE(list->pickMode().isEmpty());
        list->hide();
    }

    for (const char* entry : {"客户区域设置", "客户类型设置"}) {
        SCOPED_TRACE(entry);
        bool wasModal = false;
        // Runs inside the modal dialog's own event loop. It notes whether a modal window is up and
        // closes it, so trigger() can return.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            wasModal = w != nullptr;
            if (w)
                w->close();
        });
        main.action(QString::fromUtf8(entry))->trigger();
        EXPECT_TRUE(wasModal);
    }
}

TS_BOTH_ENGINES(CustomerWiringTest);

} // namespace
} // namespace ts
