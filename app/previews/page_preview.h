#pragma once
// The page preview of Page Settings: the page sketch upright or on its side, with the shown
// width and height.

#include "app/previews/growing_preview.h"
#include "conversion/settings_model.h"

namespace zembrask::app {

class TPagePreview : public TGrowingPreview {
    Q_OBJECT
public:
    TPagePreview(const conversion::TSettingsModel& model, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const conversion::TSettingsModel& model_;
};

} // namespace zembrask::app
