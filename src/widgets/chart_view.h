#pragma once

#include "printing/list_printout.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QChartView;

namespace ts {

// The bar chart of the statistics windows: one bar per (label, value), the
// labels under the bars, the value on top of each. The same chart goes to
// paper as a PNG above its table and into a file of the operator's choice.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    // `valueTitle` names what the bars count ("总数量").
    void setSeries(const ChartSeries& series, const QString& valueTitle);
    void clear();

    const ChartSeries& series() const { return series_; }
    QStringList labels() const;
    // How many bars the chart on screen draws.
    int barCount() const;

    // The chart drawn afresh at `size`, whatever size it has on screen (it
    // may sit on a tab nobody opened).
    QByteArray png(const QSize& size = QSize(960, 420)) const;
    // Writes png() to a file; false with the reason in *error.
    bool savePng(const QString& path, QString* error = nullptr) const;

private:
    ChartSeries series_;
    QString valueTitle_;
    QChartView* view_;
};

// Where the operator wants the picture: a save dialog proposing `fileName`
// in the home folder; then the picture is written and the operator told
// when it could not be. Does nothing for an empty chart.
void saveChartAs(QWidget* parent, const ChartView* chart, const QString& fileName);

} // namespace ts
