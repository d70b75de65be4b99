/*
 * Ties the values of the two ad enumerations to their text names, so that scenes can refer to a
 * kind of ad by name. Each table is a static object built during static initialization, before any
 * scene is read.
 */
#include "monetisation/ad_types.h"

#include "platform/engine/reflect.h"

namespace redoubt {

// The texts are what scenes may hold, so they must keep their spelling; a new enumerator needs its
// own pair here.
static const ReflectEnum<AdType> kAdType("AdType", {{"STATIC", AdType::STATIC},
                                                    {"INTERSTITIAL", AdType::INTERSTITIAL},
                                                    {"REWARDED", AdType::REWARDED},
                                                    {"REWARDED_INTERSTITIAL", AdType::REWARDED_INTERSTITIAL},
                                                    {"NO_AD", AdType::NO_AD},
                                                    {"OPEN_AD", AdType::OPEN_AD},
                                                    {"OPEN_AD_MAX", AdType::OPEN_AD_MAX},
                                                    {"INTERSTITIAL_LIMITED", AdType::INTERSTITIAL_LIMITED}});

static const ReflectEnum<BannerAdTypes> kBannerAdTypes("BannerAdTypes", {{"BANNER", BannerAdTypes::BANNER},
                                                                        {"ADAPTIVE", BannerAdTypes::ADAPTIVE},
                                                                        {"NATIVE", BannerAdTypes::NATIVE},
                                                                        {"IDLE_NATIVE", BannerAdTypes::IDLE_NATIVE}});

}  // namespace redoubt
