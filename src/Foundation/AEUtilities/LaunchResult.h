#pragma once

#include <cstdint>
#include <string>

// What became of a launch, as a person reads it: the launcher's final status said in a
// sentence. The scheduler application says the same in its own, translated words.

/// The product a launch starts, by its executable path: the bundle's name when the path lies
/// inside "Name.app/Contents/MacOS/", else the file's name; "" for an empty path.
std::string QorLaunchProductName(const std::string& executablePath);

/// What a launch that ended with status did, in English words naming product
/// (QorLaunchProductName; "" when unknown), for example "Delivered to Tavrin Densor" or
/// "Tavrin Densor is not installed (error -43)". A launch left for the next login is said by
/// kQorLaunchWaitingText instead.
std::string QorLaunchResultText(int32_t status, const std::string& product);

inline constexpr char kQorLaunchWaitingText[] = "Waiting for your next login";

/// The scheduler application's preferences domain, where the user's choice about launch
/// notifications is kept, and the application a notification's action opens.
inline constexpr char kQorSchedulerApplicationID[] = "com.qorvanix.TavrinScheduler";
inline constexpr char kQorSchedulerApplicationName[] = "Tavrin Scheduler";
inline constexpr char kQorSchedulerApplicationPath[] =
    "/Applications/Tavrin Solutions/Tavrin Scheduler.app/Contents/MacOS/Tavrin Scheduler";
/// Boolean user default: a failed launch, or one left for the next login, is announced by a
/// desktop notification. Missing means true.
inline constexpr char kQorLaunchNotificationsKey[] = "ShowLaunchNotifications";
