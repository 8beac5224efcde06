#pragma once

#include "printing/printout.h"
#include "widgets/form_registry.h"

class QComboBox;
class QLineEdit;

namespace ts {

// "水票登记": a numbered run of paper tickets enters the station's unsold
// stock, and its sheet is printed.
class Tshuipiao_dengji : public Form {
    Q_OBJECT
public:
    explicit Tshuipiao_dengji(QWidget* parent = nullptr);

    // The sheet of the last run registered, as it went to the preview.
    const printing::Printout& lastSheet() const { return lastSheet_; }

public slots:
    void registerRun();  // 登记

protected:
    void reload() override;

private:
    void productPicked();
    void computeAmount();
    void clearInputs();

    QComboBox* product_;
    QLineEdit* price_;
    QLineEdit* count_;
    QLineEdit* amount_;
    QLineEdit* first_;
    QLineEdit* prefix_;
    bool filling_ = false;  // the product list is being refilled, nobody picked
    printing::Printout lastSheet_;
};

} // namespace ts
