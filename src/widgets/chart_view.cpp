/*
 * Bar chart widget: setSeries keeps the series and title and builds a fresh chart from them with
 * makeChart, which the view then shows in place of the old one. png builds another fresh chart
 * from the same kept data in an off-screen view at the asked size, so the picture does not depend
 * on the on-screen widget. savePng and saveChartAs write that picture to a file.
 */
#include "widgets/chart_view.h"

#include "widgets/messages.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QSaveFile>
#include <QFileDialog>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>
#include <QValueAxis>

namespace ts {

namespace {

// A fresh chart for the series: the screen's and the printed picture's are
// two charts, so drawing one for paper never disturbs the one on screen.
QChart* makeChart(const ChartSeries& series, const QString& valueTitle)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    // An empty series gives a chart with no series and no axes; the constructor starts from one.
    if (series.isEmpty())
        return chart;
    auto* set = new QBarSet(valueTitle);
    // The theme draws labels white, for inside a bar; ours stand above it.
    set->setLabelColor(Qt::black);
    QStringList labels;
    qint64 top = 0;
    for (const auto& [label, value] : series) {
        set->append(double(value));
        labels << label;
        top = std::max(top, value);
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars->setLabelsFormat(QStringLiteral("@value"));
    chart->addSeries(bars);

    auto* x = new QBarCategoryAxis;
    x->append(labels);
    // Many dates side by side only fit on their side.
    if (labels.size() > 8)
        x->setLabelsAngle(-60);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);

    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    // Headroom for the value printed on the tallest bar.
    y->setRange(0, top <= 0 ? 1 : double(top) * 1.15);
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    return chart;
}

} // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent)
{
    view_ = new QChartView(makeChart({}, {}), this);
    view_->setObjectName(QStringLiteral("图表"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumHeight(180);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

void ChartView::setSeries(const ChartSeries& series, const QString& valueTitle)
{
    series_ = series;
    valueTitle_ = valueTitle;
    // QChartView::setChart releases the previous chart without deleting it, so it is deleted here
    // once the new one is shown.
    QChart* old = view_->chart();
    view_->setChart(makeChart(series_, valueTitle_));
    delete old;
}

void ChartView::clear()
{
    setSeries({}, valueTitle_);
}

QStringList ChartView::labels() const
{
    QStringList out;
    for (const auto& [label, value] : series_)
        out << label;
    return out;
}

int ChartView::barCount() const
{
    int n = 0;
    // Counted from the chart the view holds, not from series_.
    for (QAbstractSeries* s : view_->chart()->series())
        if (auto* bars = qobject_cast<QBarSeries*>(s))
            for (QBarSet* set : bars->barSets())
                n += set->count();
    return n;
}

QByteArray ChartView::png(const QSize& size) const
{
    // The local view takes the fresh chart and deletes it with itself on return; it is never
    // shown, and grab renders it at `size`.
    QChartView paper(makeChart(series_, valueTitle_));
    paper.setRenderHint(QPainter::Antialiasing);
    paper.resize(size);
    const QImage image = paper.grab().toImage();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool ChartView::savePng(const QString& path, QString* error) const
{
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, so a failed write leaves an existing file as it
    // was; the reason comes from the file's error string.
    if (!file.open(QIODevice::WriteOnly) || file.write(png()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void saveChartAs(QWidget* parent, const ChartView* chart, const QString& fileName)
{
    if (!chart || chart->series().isEmpty())
        return;
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("保存图片"), QDir::home().filePath(fileName),
                                                      QStringLiteral("PNG图片 (*.png)"));
    // An empty path is a cancelled dialog.
    if (path.isEmpty())
        return;
    QString error;
    if (!chart->savePng(path, &error))
        Messages::instance().error(parent, QStringLiteral("图片没有保存：") + error);
}

} // namespace ts
