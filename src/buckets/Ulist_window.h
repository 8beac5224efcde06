#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QDateEdit;
class QDialog;
class QLayout;
class QWidget;

namespace ts {

class DataGrid;

// What the dispenser list windows share: a grid with its footer, the frame
// of criteria, grid and buttons, and periods that start at today.
namespace list_window {

QString caption();  // the company's short name and "rivodaz", for questions
DataGrid* listGrid(QWidget* parent, const char* name, const QStringList& columns, const QStringList& sums);
QStringList fields(std::initializer_list<const char*> names);
// Criteria above, the grid, an extra row, and "退出" closing `closer`.
void lay(QWidget* form, QLayout* criteria, DataGrid* grid, QLayout* extra, QDialog* closer);
void today(QDateEdit* from, QDateEdit* to);

} // namespace list_window

} // namespace ts
