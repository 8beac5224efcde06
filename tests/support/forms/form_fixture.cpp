/*
 * Supports widget tests by saving and restoring process-wide session state, giving each test a
 * logged-in operator on a fresh database, and driving widgets. FormGlobals saves the login values,
 * customer picker, messages, database and program directory when built and puts them back when
 * destroyed. typeText types text one character at a time, and withModal reaches a dialog that
 * open() shows modally.
 */
#include "support/forms/form_fixture.h"

#include "session/app_context.h"
#include "widgets/form_registry.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace ts::test {

FormGlobals::FormGlobals()
    : login_(LoginValues::current())
    , picker_(CustomerPicker::instance())
    , messages_(&Messages::instance())
    , db_(hasAppDb() ? &appDb() : nullptr)
    , programDir_(programDir())
{
}

FormGlobals::~FormGlobals()
{
    // Forms go first: closing one may still read the login values.
    FormRegistry::instance().reset();
    CustomerPicker::instance() = picker_;
    LoginValues::current() = login_;
    setAppDb(db_);
    setProgramDir(programDir_);
    if (&Messages::instance() != messages_)
        ADD_FAILURE() << "a test left its own messages installed";
}

void FormTest::SetUp()
{
    DbTest::SetUp();
    // A skipped or failed database setup leaves the login values untouched.
    if (IsSkipped() || HasFatalFailure())
        return;
    LoginValues& login = LoginValues::current();
    login.operatorName = QStringLiteral("admin");
    login.rights = QStringList(9, QString(40, QLatin1Char('1')));
    login.companyShortName = QStringLiteral("澄源");
}

void FormTest::TearDown()
{
    FormRegistry::instance().reset();
    DbTest::TearDown();
}

void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside)
{
    bool ran = false;
    // A zero-delay timer fires only once an event loop runs, normally the modal's own loop inside
    // open(); if open() returns without one, ran stays false and the check below fails.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        inside(modal);
        ran = true;
        // Closing the modal ends its loop so that open() can return; inside may already have
        // closed it.
        if (modal->isVisible())
            modal->close();
    });
    open();
    EXPECT_TRUE(ran);
}

} // namespace ts::test
