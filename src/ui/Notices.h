#pragma once

// The words of the notices that answer a refused tap (NoticeBanner).
namespace Notices {

inline constexpr const char* NotEnoughJewels = "Not enough Jewels!";
inline constexpr const char* NoStore = "There is no store to rate the game in on this device.";
inline constexpr const char* PageNotOpened = "The page could not be opened.";

} // namespace Notices
