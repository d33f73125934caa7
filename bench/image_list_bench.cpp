// Adding many images to the image list as the window does: the folder is handed to the
// adder, the grid and the thumbnail view are shown over the one model. Prints the time until
// the grid holds every file, the time until every thumbnail has arrived, the longest the event
// loop went without running while adding and while thumbnails arrived, and the peak memory of
// the process.
//   bench_image_list FOLDER [COUNT]   links COUNT (default 1000) of FOLDER's JPEG, TIFF and PNG
//                                     files into a temporary folder, cycling through them
// ZEMBRASK_LIST_SCREENSHOT=FILE.png saves the window once every thumbnail is shown.
#include "app/image_adder.h"
#include "app/image_list_model.h"
#include "app/image_views.h"
#include "conversion/image_inspect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

using namespace zembrask::app;
namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext;
}

std::vector<fs::path> Images(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string ext = LowerExtension(e.path());
        if (e.is_regular_file() &&
            (ext == ".jpg" || ext == ".jpeg" || ext == ".tif" || ext == ".tiff" || ext == ".png"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_image_list FOLDER [COUNT]\n");
        return 2;
    }
    const std::vector<fs::path> photos = Images(argv[1]);
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    if (photos.empty()) {
        std::fprintf(stderr, "bench_image_list: no JPEG, TIFF or PNG files in %s\n", argv[1]);
        return 2;
    }
    QTemporaryDir work;
    const fs::path folder = work.path().toStdString();
    for (int i = 0; i < count; ++i) {
        const fs::path& photo = photos[std::size_t(i) % photos.size()];
        char name[32];
        std::snprintf(name, sizeof name, "%05d", i);
        fs::create_symlink(fs::absolute(photo), folder / (name + LowerExtension(photo)));
    }

    ImageListModel images;
    QItemSelectionModel selection(&images);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(MakeImageGrid(&images, &selection, &window));
    layout->addWidget(new TThumbnailView(&images, &selection, &window));
    window.resize(1500, 700);
    window.show();

    QElapsedTimer clock;
    qint64 gridFilled = -1, thumbnailsDone = -1, lastTick = 0;
    // The longest gaps while files are added (until the grid is filled) and after.
    qint64 longestStall[2] = {0, 0}, stallAt[2] = {0, 0};
    int arrived = 0;
    TImageAdder adder([](const fs::path& f) { return zembrask::conversion::WhyNotConvertible(f); },
                      [&](std::vector<TImageEntry> entries) {
                          images.Append(std::move(entries));
                          if (images.rowCount() == count)
                              gridFilled = clock.elapsed();
                      },
                      [](TSkippedFiles skipped) {
                          for (const auto& [file, why] : skipped)
                              std::fprintf(stderr, "skipped %s: %s\n", file.c_str(), why.c_str());
                      });
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&images.Thumbnails(), &TThumbnailProvider::Ready, [&] {
        if (++arrived == count) {
            thumbnailsDone = clock.elapsed();
            QTimer::singleShot(100, &application, [&] {
                heartbeat.stop(); // grabbing the window is no stall of the list
                if (const char* shot = std::getenv("ZEMBRASK_LIST_SCREENSHOT"))
                    window.grab().save(QString::fromLocal8Bit(shot));
                QApplication::quit();
            });
        }
    });
    // A timer that should run every 5 ms: the longest gap between its runs is the longest
    // time the window could not have answered the user.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const int phase = gridFilled >= 0 ? 1 : 0;
        if (now - lastTick > longestStall[phase]) {
            longestStall[phase] = now - lastTick;
            stallAt[phase] = lastTick;
        }
        lastTick = now;
    });
    QTimer::singleShot(900000, &application, &QApplication::quit); // never hang
    // Started once the empty window has been drawn: what is measured is adding.
    QTimer::singleShot(200, [&] {
        clock.start();
        heartbeat.start(5);
        adder.Add({folder.string()});
    });
    application.exec();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("files                  %d\n", count);
    std::printf("grid filled            %.3f s (target < 2 s)\n", gridFilled / 1000.0);
    std::printf("all thumbnails shown   %.3f s\n", thumbnailsDone / 1000.0);
    const char* phases[2] = {"while adding", "after adding"};
    for (int phase = 0; phase < 2; ++phase)
        std::printf("longest event-loop stall %s %lld ms at %.3f s (target < 100 ms)\n",
                    phases[phase], static_cast<long long>(longestStall[phase]),
                    stallAt[phase] / 1000.0);
    std::printf("peak memory            %.1f MB (target < 300 MB)\n", usage.ru_maxrss / 1024.0);
    return gridFilled >= 0 && thumbnailsDone >= 0 ? 0 : 1;
}
