/*
 * Runs one operator action and turns whatever it ends in into an Outcome the caller gets back. Its
 * notices and any refusal text are shown as information boxes, and an exception becomes a refusal
 * shown as an error box. Texts meant for the operator are shown as they are; engine and program
 * failures are logged to standard error and replaced by a fixed Chinese text.
 */
#include "widgets/action.h"

#include "storage/db.h"
#include "storage/money.h"
#include "widgets/messages.h"

#include <cstdio>
#include <exception>

namespace ts {

namespace {

void logFailure(const QString& what, const QString& detail = {})
{
    std::fprintf(stderr, "tongshui: %s\n", what.toLocal8Bit().constData());
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.toLocal8Bit().constData());
}

// Returns the same text it shows, so a caller reading the Outcome sees what the operator saw.
Outcome failed(QWidget* parent, const QString& text)
{
    Messages::instance().error(parent, text);
    return Outcome::refused(text);
}

} // namespace

QString databaseErrorText()
{
    return QStringLiteral("数据库出错，本次操作没有完成，请稍后再试！！");
}

QString programErrorText()
{
    return QStringLiteral("程序出错，本次操作没有完成！！");
}

Outcome runAction(QWidget* parent, const std::function<Outcome()>& work)
{
    try {
        const Outcome o = work();
        for (const QString& notice : o.notices)
            Messages::instance().information(parent, notice);
        // A refusal without a message shows no box; notices are shown first.
        if (!o.ok && !o.message.isEmpty())
            Messages::instance().information(parent, o.message);
        return o;
    } catch (const DbBusy& e) {
        // Its own message is written for the operator; the engine's text
        // was logged by the retries.
        return failed(parent, e.message());
    } catch (const DbError& e) {
        logFailure(e.message(), e.sql());
        return failed(parent, databaseErrorText());
    } catch (const MoneyOverflow& e) {
        // Written for the operator: an amount too large for the books.
        return failed(parent, QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        logFailure(QString::fromLocal8Bit(e.what()));
        return failed(parent, programErrorText());
    } catch (...) {
        logFailure(QStringLiteral("unknown exception"));
        return failed(parent, programErrorText());
    }
}

} // namespace ts
