/*
 * Turns a launch's final status and its executable path into one English sentence.
 * QorLaunchProductName picks the name to show: a bundle's name, or else the file's name.
 * QorLaunchResultText chooses one printf format per status and fills it with that name and the
 * status number; an empty name becomes a generic phrase.
 */
#include "LaunchResult.h"

#include <cstdio>

namespace {

constexpr char kBundleInside[] = ".app/Contents/MacOS/";

// Every format takes the product first and then the status, so this one call serves them all;
// snprintf cuts any text longer than 1023 characters.
std::string Formatted(const char* format, const std::string& product, int32_t status) {
    char text[1024];
    snprintf(text, sizeof text, format, product.c_str(), int(status));
    return text;
}

} // namespace

std::string QorLaunchProductName(const std::string& executablePath) {
    // rfind picks the last marker in the path. Example: "/Apps/Mail.app/Contents/MacOS/Mail" gives
    // bundle 10 and start 5, so the name is the 4 characters from 6, "Mail".
    const size_t bundle = executablePath.rfind(kBundleInside);
    if (bundle != std::string::npos) {
        // The slash is searched at or before the marker; with none, the name runs from position 0,
        // so "Mail.app/Contents/MacOS/x" also gives "Mail".
        const size_t start = executablePath.rfind('/', bundle);
        return executablePath.substr(start == std::string::npos ? 0 : start + 1,
                                     bundle - (start == std::string::npos ? 0 : start + 1));
    }
    // Outside a bundle this is the part after the last slash, or the whole path when it has no
    // slash; an empty path gives "".
    const size_t slash = executablePath.rfind('/');
    return slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
}

std::string QorLaunchResultText(int32_t status, const std::string& productName) {
    if (status == 0)
        return productName.empty() ? "Delivered" : "Delivered to " + productName;
    const std::string product = productName.empty() ? "The task's program" : productName;
    // Formats that begin with "%.0s" take the product argument but print none of it, so the
    // argument order stays the same for every sentence.
    const char* format = nullptr;
    switch (status) {
    case 1:
        format = "%.0sThe task's launch arguments were refused (error %d)";
        break;
    case 1000:
        format = "%.0sThe task names no program to start (error %d)";
        break;
    case 1002:
    case -10818:
        format = "%s was still being started by an earlier launch (error %d)";
        break;
    case 1004:
        format = "%s could not be reached: your event folder is unusable (error %d)";
        break;
    case 1005:
        format = "%s was started but did not answer in time (error %d)";
        break;
    case 1006:
        format = "%s stopped before it could take the task (error %d)";
        break;
    case 1007:
        format = "%.0sThe launch could not be kept for your next login (error %d)";
        break;
    case 1008:
        format = "%.0sThe launch could not be kept for your next login without changing it "
                 "(error %d)";
        break;
    case -43:
    case -10814:
        format = "%s is not installed (error %d)";
        break;
    case -600:
        format = "%s could not be reached (error %d)";
        break;
    case -108:
        format = "%.0sThere was not enough memory to start %s (error %d)";
        break;
    case -10811:
    case -10827:
        format = "%s is not a program that can be started (error %d)";
        break;
    case -10826:
        format = "%s may not be run by you (error %d)";
        break;
    default:
        // Any status not listed, e.g. -50, gives "<product> could not be started (error -50)".
        format = "%s could not be started (error %d)";
        break;
    }
    return Formatted(format, product, status);
}
