#pragma once
// The estimated size of the output for the image list and the settings, worked out on a
// background thread from copies of both; only the latest request's answer is delivered.

#include "conversion/size_estimate.h"

#include <QObject>
#include <QThreadPool>
#include <vector>

namespace zembrask::app {

class TSizeEstimator : public QObject {
    Q_OBJECT
public:
    explicit TSizeEstimator(QObject* parent = nullptr);
    ~TSizeEstimator() override;

    void Request(std::vector<conversion::TEstimateImage> images,
                 const conversion::TConversionSettings& settings);

signals:
    // `counted`: the images whose pixel size is known, out of `listed`.
    void Estimated(quint64 bytes, int counted, int listed);

private:
    quint64 generation_ = 0;
    QThreadPool pool_;
};

} // namespace zembrask::app
