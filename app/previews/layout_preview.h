#pragma once
// The layout preview of Layout Settings: the rows x columns grid on a page outline, each
// image box inside its space.

#include "app/previews/growing_preview.h"
#include "conversion/settings_model.h"

namespace zembrask::app {

class TLayoutPreview : public TGrowingPreview {
    Q_OBJECT
public:
    TLayoutPreview(const conversion::TSettingsModel& model, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const conversion::TSettingsModel& model_;
};

} // namespace zembrask::app
