#pragma once

// The screens of people nearby: the radar of tab 3 ("YFMain" "Nearby"), its
// map variant ("NearByIIII" "NearByIIII") and shake (the nib "Shake", with
// its views "UserLoadView" and "UserLoadFailedView").
namespace NearbyScreens {
[[gnu::cold]] void registerScreens();
}
