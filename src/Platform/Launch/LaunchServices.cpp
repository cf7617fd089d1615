/*
 * Answers Launch Services queries from a QorAppRegistry of scanned bundles. LSInit scans once and
 * keeps the registry until LSTerm. Between those calls, queries use the kept registry; at any
 * other time each query scans a fresh one held only for that call. Found turns a lookup result
 * into a status and an FSRef, and LSCopyItemInfoForRef classifies a path by stat, bundle reading
 * and the AppImage test.
 */
#include "LaunchServices.h"

#include "Bundles.h"
#include "LaunchServicesRegistry.h"

#include <cerrno>
#include <memory>
#include <strings.h>
#include <sys/stat.h>

namespace {

// The registry read by LSInit, kept until LSTerm.
std::unique_ptr<QorAppRegistry> gRegistry;

// The kept registry, or a fresh one in holder.
const QorAppRegistry& Registry(std::unique_ptr<QorAppRegistry>* holder) {
    // The fresh registry is owned by holder, so the reference stays valid only while the caller
    // keeps holder alive for the whole query.
    if (gRegistry)
        return *gRegistry;
    *holder = std::make_unique<QorAppRegistry>();
    (*holder)->Scan();
    return **holder;
}

OSStatus Found(const QorBundleInfo* app, FSRef* outAppRef) {
    // A null outAppRef asks only whether the app exists. A bundle that FSPathMakeRef no longer
    // finds, for instance one removed since the scan, is reported as not found.
    if (!app)
        return kLSApplicationNotFoundErr;
    if (!outAppRef)
        return 0;
    OSStatus status = FSPathMakeRef(app->path.c_str(), outAppRef);
    return status == kQorFileNotFoundErr ? kLSApplicationNotFoundErr : status;
}

} // namespace

OSStatus LSInit(uint32_t) {
    // Calling it again scans anew and replaces the kept registry.
    gRegistry = std::make_unique<QorAppRegistry>();
    gRegistry->Scan();
    return 0;
}

OSStatus LSTerm() {
    gRegistry.reset();
    return 0;
}

OSStatus LSGetApplicationForInfo(OSType, OSType inCreator, const char*, uint32_t,
                                 FSRef* outAppRef) {
    if (inCreator == 0)
        return kQorParamErr;
    std::unique_ptr<QorAppRegistry> fresh;
    return Found(Registry(&fresh).FindByCreator(inCreator), outAppRef);
}

OSStatus LSFindApplicationForInfo(OSType inCreator, const char* inBundleID, const char* inName,
                                  FSRef* outAppRef) {
    if (inCreator == 0 && !inBundleID && !inName)
        return kQorParamErr;
    std::unique_ptr<QorAppRegistry> fresh;
    const QorAppRegistry& registry = Registry(&fresh);
    // The first app in Apps() order that meets every given criterion wins. The bundle ID is
    // compared without case, and a name matches only the single app that FindByName picks for it.
    for (const QorBundleInfo& app : registry.Apps()) {
        if (inCreator != 0 && app.signature != inCreator)
            continue;
        if (inBundleID && strcasecmp(app.identifier.c_str(), inBundleID) != 0)
            continue;
        if (inName && registry.FindByName(inName) != &app)
            continue;
        return Found(&app, outAppRef);
    }
    return kLSApplicationNotFoundErr;
}

OSStatus LSCopyItemInfoForRef(const FSRef* inItemRef, uint32_t, LSItemInfoRecord* outItemInfo) {
    // The path must be absolute. After a failed stat, ENOENT or ENOTDIR means not found and any
    // other error is an I/O error.
    if (!inItemRef || !outItemInfo || inItemRef->path[0] != '/')
        return kQorParamErr;
    const std::string path = inItemRef->path;
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? kQorFileNotFoundErr : kQorIOErr;
    LSItemInfoRecord info = {0, 0, 0};
    std::string name = path.substr(path.rfind('/') + 1);
    if (!name.empty() && name[0] == '.')
        info.flags |= kLSItemInfoIsInvisible;
    if (S_ISDIR(st.st_mode)) {
        info.flags |= kLSItemInfoIsContainer;
        QorBundleInfo bundle;
        if (QorReadBundle(path, &bundle)) {
            info.flags |= kLSItemInfoIsPackage;
            info.creator = bundle.signature;
            // Only a directory that reads as a bundle and ends in ".app", in any case (such as
            // "Foo.APP"), is an application; other bundles are only packages.
            if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".app") == 0)
                info.flags |= kLSItemInfoIsApplication | kLSItemInfoIsNativeApp;
        }
    } else if (S_ISREG(st.st_mode)) {
        info.flags |= kLSItemInfoIsPlainFile;
        if (QorIsAppImage(path))
            info.flags |= kLSItemInfoIsApplication | kLSItemInfoIsNativeApp;
    }
    *outItemInfo = info;
    return 0;
}
