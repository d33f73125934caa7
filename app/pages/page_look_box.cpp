#include "app/pages/page_look_box.h"

#include "app/pages/control_sync.h"

#include <QComboBox>
#include <QFormLayout>

namespace zembrask::app {

using namespace conversion;

TPageLookBox::TPageLookBox(TSettingsModel& model, QWidget* parent)
    : QGroupBox(tr("Placement"), parent), model_(model) {
    setObjectName("grpPlacement");
    auto* layout = new QFormLayout(this);
    align_ = new QComboBox(this);
    align_->setObjectName("cmbAlign");
    // In the order of TCellAlign.
    for (const QString& name :
         {tr("Top left"), tr("Top"), tr("Top right"), tr("Left"), tr("Centre"), tr("Right"),
          tr("Bottom left"), tr("Bottom"), tr("Bottom right")})
        align_->addItem(name);
    align_->setToolTip(tr("Where each image sits in its cell"));
    layout->addRow(tr("Image position"), align_);
    connect(align_, &QComboBox::activated, this,
            [this](int i) { model_.SetCellAlign(static_cast<TCellAlign>(i)); });
    Refresh();
}

void TPageLookBox::Refresh() {
    ShowIndex(align_, static_cast<int>(model_.Settings().layout.align));
}

} // namespace zembrask::app
