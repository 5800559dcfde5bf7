#include "ui/window_icon.h"

#include "platform/platform.h"

#include <QPixmap>
#include <cstring>
#include <vector>

namespace {

// Large enough for any icon size Windows hands out (up to 256 x 256).
constexpr int largestIconSide = 256;

}  // namespace

#ifdef HERDCALLER_ICON_RESOURCE
// Outside any namespace, as Q_INIT_RESOURCE requires. The resource lives in a
// static library, so nothing would pull it into the program without this.
static QIcon shippedIcon() {
    Q_INIT_RESOURCE(herdcaller_icon);
    return QIcon(QStringLiteral(":/icon/herdcaller.png"));
}
#endif

QImage imageFromArgbPixels(int width, int height, const std::uint32_t* pixels) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row)
        std::memcpy(image.scanLine(row), pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    return image;
}

QIcon programWindowIcon() {
    std::vector<std::uint32_t> pixels(largestIconSide * largestIconSide);
    int width = 0;
    int height = 0;
    if (platform::programIcon(width, height, pixels.data(), pixels.size()))
        return QIcon(QPixmap::fromImage(imageFromArgbPixels(width, height, pixels.data())));
#ifdef HERDCALLER_ICON_RESOURCE
    return shippedIcon();
#else
    return {};
#endif
}
