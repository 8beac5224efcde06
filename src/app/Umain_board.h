#pragma once

#include "orders/order_board.h"
#include "widgets/form_helpers.h"
#include "widgets/form_registry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace ts {

class DataGrid;
struct LoginValues;

// The order board in the middle of the main window: today's order lines
// coloured by state, the day's figures beside them, the filter panel, the
// quick-entry strip and the operations on the selected line.
class MainBoard : public QWidget {
    Q_OBJECT
public:
    // What a form opened on a line of the board is handed: the line as the
    // board shows it and the entry that asked ("收票", "预付回单", …).
    using LineOpener = std::function<void(QWidget* parent, const QVariantMap& line, const QString& entry)>;
    // Finds the opener of a form that works on a line; empty while that form
    // is not part of the program yet.
    using LineForms = std::function<LineOpener(const QString& formClass)>;

    MainBoard(LoginValues& login, LineForms forms, QWidget* parent = nullptr);

    DataGrid* grid() const { return grid_; }

    // shuaxinmain: today's lines again (keeping the worker filter and the
    // order), the cursor on the line it was on (the last line when that one
    // is gone), the day's figures.
    void refresh();
    // 查询 of the filter panel.
    void search();

    // The operation behind a toolbar, menu or pop-up entry, by its caption
    // ("发货", "收款", "预付回单", "退款", …).
    void operate(const QString& entry);
    // The form an entry's operation ends in.
    static QString formOf(const QString& entry);

    // 快速开单: the order window for the number typed in 快速手工开单. The
    // button stays off until the automatic order form hands its opener.
    void setQuickOrder(std::function<void(const QString& number)> open);

    // Plays and stops a recorded call; the call log brings the player. The
    // two buttons stay off until then.
    void setPlayer(std::function<void(const QString& file)> play, std::function<void()> stop);
    // 今日收支汇总单 and 今日收支明细单: the day's money in the money forms.
    // The buttons stay off until those forms hand their openers.
    void setTodaysMoney(std::function<void()> summary, std::function<void()> details);
    // The "..." beside a day's figure (今日租桶, 租桶回收, …): its list,
    // filtered to today. The button stays off until the list hands its opener.
    void setTodaysList(const QString& figure, std::function<void(QWidget* parent)> open);

    // The serial caller-ID box shows each calling number here, an empty one
    // too.
    void setQuickPhone(const QString& number);
    // 录音重放 on the selected line.
    void playRecording();

    void applyRights(const LoginValues& login);
    // A line form became part of the program: its pop-up entries may work.
    void updateEntries();

    // The figure values by caption without the colon ("今日订水" → "7  桶").
    QString figure(const QString& caption) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoardFilter panelFilter() const;
    BoardFilter refreshFilter() const;
    void load(const BoardFilter& filter);
    // What a filter keeps back, in words; empty for the whole day.
    static QString filterDescription(const BoardFilter& filter);
    void showWholeDay();  // 显示今日全部订单
    void showFigures();
    void showPanel(bool shown);
    void fillSubRegions();
    void setColourShown(bool on);
    void batchDeliver();
    void batchReceive();   // 成批收款
    void printBoard();     // 成批打印
    void printDocument();  // 单张打印
    void exportBoard();    // 导出到EXCEL
    QVariantMap selectedLine() const;
    QString selectedDocument() const;
    bool openLine(const QString& formClass, const QVariantMap& line, const QString& entry);
    QWidget* buildPanel();
    QWidget* buildFigures();
    QWidget* buildPrinting();
    QWidget* buildLegend();
    QWidget* buildQuickStrip();

    LoginValues& login_;
    LineForms forms_;
    DataGrid* grid_;
    bool colour_ = false;

    QLineEdit* quickPhone_;
    QPushButton* quickOrder_;
    std::function<void(const QString&)> openQuickOrder_;
    QPushButton* showPanel_;
    QComboBox* batchStyle_;
    QPushButton* play_;
    QPushButton* stopPlaying_;
    std::function<void(const QString&)> player_;
    std::function<void()> stopPlayer_;
    QPushButton* todaysSummary_;
    QPushButton* todaysDetails_;
    std::function<void()> openTodaysSummary_;
    std::function<void()> openTodaysDetails_;
    QComboBox* singleStyle_;
    QGroupBox* panel_;
    QRadioButton* allRegions_;
    QRadioButton* oneRegion_;
    QComboBox* region_;
    QComboBox* subRegion_;
    QCheckBox* byWorker_;
    QComboBox* worker_;
    QRadioButton* byTime_;
    QRadioButton* byRegion_;
    QButtonGroup* states_;
    QRadioButton* today_;
    QRadioButton* period_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* colourBox_;
    QHash<QString, QLabel*> figures_;
    QMenu* popup_;
    QList<QAction*> popupEntries_;
    QWidget* filterNote_;
    QLabel* filterText_;
};

// What a "..." of the board opens: the registered list T run for today
// (its showToday), over `parent`.
template <class T> void openToday(QWidget* parent)
{
    if (auto* form = FormRegistry::instance().get<T>()) {
        form->showToday();
        execOver(form, parent);
    }
}

} // namespace ts
