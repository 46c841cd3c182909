/*
 * Converts sRGB colours into the numbers of a picture's RGB profile with Little CMS. pixelValue()
 * scales what components() returns, and components() fetches its transform from a process-wide
 * cache guarded by one mutex. When no transform can be had, the sRGB numbers pass through, so a
 * bad profile yields a colour rather than an error.
 */
#include "WorkingColorSpace.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>

#include <lcms2.h>
#include <memory>

namespace WorkingColorSpace {

const QByteArray& srgbProfile()
{
    static const QByteArray profile = [] {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsUInt32Number size = 0;
        // Without a buffer this call only reports the size needed; the second call fills the array
        // allocated from it.
        cmsSaveProfileToMem(srgb, nullptr, &size);
        QByteArray bytes(int(size), Qt::Uninitialized);
        cmsSaveProfileToMem(srgb, bytes.data(), &size);
        cmsCloseProfile(srgb);
        return bytes;
    }();
    return profile;
}

bool isRGBProfile(const QByteArray& profile)
{
    if (profile.isEmpty())
        return false;
    cmsHPROFILE handle = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
    if (!handle)
        return false;
    const bool rgb = cmsGetColorSpace(handle) == cmsSigRgbData;
    cmsCloseProfile(handle);
    return rgb;
}

namespace {
struct TransformDeleter
{
    void operator()(void* transform) const
    {
        // A shared_ptr given a deleter calls it even for a null pointer, and null is what the
        // cache holds for an unusable profile.
        if (transform)
            cmsDeleteTransform(transform);
    }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

// sRGB -> profile transforms by profile digest; a profile that cannot be used maps to null.
void* transformTo(const QByteArray& profile)
{
    static QMutex lock;
    static QHash<QByteArray, std::shared_ptr<void>> transforms;
    const QByteArray key = QCryptographicHash::hash(profile, QCryptographicHash::Sha1);
    QMutexLocker locker(&lock);
    // A stored null counts as a hit too, so an unusable profile is not parsed again.
    if (auto it = transforms.constFind(key); it != transforms.constEnd())
        return it->get();
    void* transform = nullptr;
    cmsHPROFILE target = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
    if (target && cmsGetColorSpace(target) == cmsSigRgbData) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        transform
            = cmsCreateTransform(srgb, TYPE_RGB_DBL, target, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsCloseProfile(srgb);
    }
    if (target)
        cmsCloseProfile(target);
    transforms.insert(key, std::shared_ptr<void>(transform, TransformDeleter()));
    // The raw pointer stays valid after the lock is released because entries are never removed
    // from the cache.
    return transform;
}
} // namespace

std::array<double, 4> components(const QColor& srgbColor, const QByteArray& workingProfile)
{
    const QColor rgb = srgbColor.toRgb();
    std::array<double, 4> result {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
    if (workingProfile.isEmpty() || workingProfile == srgbProfile())
        return result;
    void* transform = transformTo(workingProfile);
    if (!transform)
        return result;
    double in[3] = {result[0], result[1], result[2]};
    double out[3] = {0, 0, 0};
    cmsDoTransform(transform, in, out, 1);
    // Results outside 0...1 are cut off here, which keeps pixelValue() within the range of its
    // depth.
    for (int i = 0; i < 3; ++i)
        result[i] = std::clamp(out[i], 0.0, 1.0);
    return result;
}

std::vector<double> pixelValue(
    const QColor& srgbColor, const QByteArray& workingProfile, bool deep, bool withAlpha)
{
    const std::array<double, 4> c = components(srgbColor, workingProfile);
    const double scale = deep ? 65535.0 : 255.0;
    // A component of 0.5 becomes 128 at 8 bits (127.5 rounded up) and 32768 at 16 bits.
    std::vector<double> value {std::round(c[0] * scale), std::round(c[1] * scale), std::round(c[2] * scale)};
    if (withAlpha)
        value.push_back(std::round(c[3] * scale));
    return value;
}

} // namespace WorkingColorSpace
