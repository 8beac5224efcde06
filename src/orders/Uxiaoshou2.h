#pragma once

#include "orders/Uxiaoshou.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;

namespace ts {

class DataGrid;

// "订水：<number>": the order form that a ringing telephone opens, one window
// per number so that several callers are served side by side. Everything it
// does not say otherwise it does as the manual order form.
class Txiaoshou2 : public Txiaoshou {
    Q_OBJECT
public:
    // The mode in which the customer list hands its choice to the window
    // whose search opened it.
    static inline const QString kPickMode = QStringLiteral("销售2");

    // How a window is asked for.
    enum class Opening {
        Call,       // a caller-ID box: an open window of the number comes to the front
        Recording,  // a recording box: an open window of the number is left as it is
        Quick,      // 快速开单: always a new window, and no call row
    };

    // Opens the window for `number` (or finds it), looks the caller up and,
    // for a call, writes the call row. Returns the window, or nullptr when
    // a recording box found one already open.
    static Txiaoshou2* open(const QString& number, Opening how);

    // The window named for the number, "a" + the number in lower case;
    // nullptr when none is open.
    static Txiaoshou2* find(const QString& number);
    static QList<Txiaoshou2*> openWindows();
    static QString windowName(const QString& number);
    // The program ends: every window closes as by 退出, so no basket or
    // half-told call is left behind.
    static void closeAll();

    ~Txiaoshou2() override;

    // The recording the call's box made; written into the order's lines and
    // into the call row when the window closes.
    void setRecordingFile(const QString& file);
    QString callTime() const;
    qint64 callRow() const { return callRow_; }
    QString documentNumber() const { return documentNumber_; }

protected:
    void reload() override;
    void done(int r) override;
    void search(CustomerField field) override;
    void pickCustomer(CustomerField field, const QString& typed) override;
    QString pickMode() const override { return kPickMode; }

private:
    explicit Txiaoshou2(const QString& number);
    void cascadeFrom(const QWidget* last);
    void logCall();
    void showMatches(const Rows& rows);
    void matchChosen(int row);
    // A message of the opening search waits until the call is logged and
    // the window is open: a box left up must not keep the call out of the
    // log, nor the next caller waiting.
    void notice(const QString& message);

    QLabel* callTime_;
    QLabel* recording_;
    DataGrid* addresses_;
    int addressPage_ = -1;
    QDateTime callAt_;
    bool opening_ = false;
    QString pendingNotice_;
};

} // namespace ts
