// Autopilot: the shell's screens — a rating asked for, the special box's offer, the menu's shop.

#include "app/autopilot.h"
#include "app/autopilot_screen.h"

#include <cctype>

#include "platform/engine.h"
#include "platform/engine/io/ui_controls.h"
#include "platform/engine/io/ui_graphics.h"

namespace redoubt::app {

using namespace screen;

namespace {

// Seconds the shop gets to open once its button is pressed, its prices to arrive (the store's
// buttons ask for them 5 s after they appear), and a purchase to show in the cash.
constexpr double kShopOpenWait = 5.0;
constexpr double kPriceWait = 8.0;
constexpr double kPurchaseWait = 4.0;

std::string ShownText(std::string_view path) {
  GameObject* go = ShownObject(path);
  const Text* text = go ? go->GetComponent<Text>() : nullptr;
  return text ? text->text : std::string();
}

bool NameSays(std::string_view name, std::string_view word) {
  if (name.size() < word.size()) return false;
  for (size_t at = 0; at + word.size() <= name.size(); ++at) {
    size_t i = 0;
    while (i < word.size() && std::tolower(static_cast<unsigned char>(name[at + i])) == word[i]) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

// The first shown button below `root` whose name says what it does ("open"), depth first.
GameObject* OpenButtonBelow(GameObject* root) {
  for (const auto& child : root->children()) {
    GameObject* go = child.get();
    if (!go->activeInHierarchy()) continue;
    if (go->GetComponent<Button>() && NameSays(go->name(), "open")) return go;
    if (GameObject* below = OpenButtonBelow(go)) return below;
  }
  return nullptr;
}

std::string PathOf(const GameObject* go) {
  std::string path = go->name();
  for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

}  // namespace

bool Autopilot::ReactAndTap(double now, std::string_view path) {
  if (reactAt_ < 0 || reactTo_ != path) {
    reactTo_ = std::string(path);
    reactAt_ = now + ReactionTime();
    return false;
  }
  if (now < reactAt_ || !TapWhenShown(path)) return false;
  reactAt_ = -1;
  reactTo_.clear();
  return true;
}

bool Autopilot::Shell(double now) {
  if (!AnswerRating(now) && !OpenSpecialBox(now) && !UseShop(now)) return false;
  // Whatever the fingers did in the fight waits until the screen is the level's again.
  LiftPad();
  LiftFlick();
  if (flickFinger_ < 0) LiftFire();
  return true;
}

bool Autopilot::AnswerRating(double now) {
  for (std::string_view panel : kRateDialogs) {
    if (!Shown(panel)) continue;
    // Three to five stars, as players give them; three only closes the dialog.
    if (rateStar_ < 0) rateStar_ = 2 + static_cast<int>(Uniform(0.0f, 2.999f));
    const std::string star = std::string(panel) + "/Stars/" + std::to_string(rateStar_);
    const std::string rate = std::string(panel) + "/RateButton";
    if (reactTo_ != rate && ReactAndTap(now, star)) {
      reactTo_ = rate;  // the rate button follows after its own reaction wait
      reactAt_ = now + ReactionTime();
    } else if (reactTo_ == rate && ReactAndTap(now, rate)) {
      ++ratings_;
      print_("match", "rate dialog answered: " + std::to_string(rateStar_ + 1) + " stars");
      rateStar_ = -1;
    }
    return true;
  }
  if (Shown(kRatePopupThanks)) {
    rateStar_ = -1;
    popupAnswered_ = false;
    ReactAndTap(now, kRatePopupThanks);
    return true;
  }
  if (Shown(kRatePopupStars)) {
    // One star a showing: after a high rating the pop-up stays up a moment before it closes, and a
    // person does not tap it again meanwhile.
    if (popupAnswered_) return true;
    if (rateStar_ < 0) rateStar_ = 2 + static_cast<int>(Uniform(0.0f, 2.999f));
    if (ReactAndTap(now, std::string(kRatePopupStars) + "/StarButton" + std::to_string(rateStar_))) {
      ++ratings_;
      print_("match", "rate pop-up answered: " + std::to_string(rateStar_ + 1) + " stars");
      rateStar_ = -1;
      popupAnswered_ = true;
    }
    return true;
  }
  rateStar_ = -1;
  popupAnswered_ = false;
  return false;
}

bool Autopilot::OpenSpecialBox(double now) {
  GameObject* offer = ShownObject(kBoxOffer);
  if (!offer) {
    boxTapped_ = false;
    return false;
  }
  if (boxTapped_) return false;  // opened: the rest of the offer is the game's
  GameObject* open = OpenButtonBelow(offer);
  if (!open) return false;  // an offer without its open button is not one to answer
  if (ReactAndTap(now, PathOf(open))) {
    boxTapped_ = true;
    ++boxes_;
    print_("match", "special box opened");
  }
  return true;
}

bool Autopilot::UseShop(double now) {
  if (shop_ == Shop::Done) return false;
  const bool inShop = Shown(kShopPanel), onMain = Shown(kMenuPlay), onMap = Shown(kMapPlay);
  if (!inShop && !onMain && !onMap) return false;  // not in the menu
  switch (shop_) {
    case Shop::NotYet:
      if (inShop) {
        shop_ = Shop::Opening;
        shopSince_ = now;
      } else if (onMap) {
        ReactAndTap(now, kMapBack);  // the shop is on the main screen
      } else if (!Shown(kShopButton)) {
        shop_ = Shop::Done;  // a menu without a shop
        return false;
      } else if (ReactAndTap(now, kShopButton)) {
        shop_ = Shop::Opening;
        shopSince_ = now;
      }
      return true;
    case Shop::Opening:
      if (!inShop) {
        if (now - shopSince_ <= kShopOpenWait) return true;
        print_("match", "shop did not open");
        shop_ = Shop::Done;
        return false;
      }
      // A person reads the price before buying: wait while the button still says "Loading...".
      if (ShownText(kShopBuyPrice) == "Loading..." && now - shopSince_ <= kPriceWait) return true;
      cashBefore_ = ShownText(kMenuCash);
      if (ReactAndTap(now, kShopBuy)) {
        shop_ = Shop::Buying;
        shopSince_ = now;
      }
      return true;
    case Shop::Buying: {
      const std::string cash = ShownText(kMenuCash);
      if (cash != cashBefore_) {
        ++purchases_;
        print_("match", "shop: cash pack bought, cash " + cashBefore_ + " -> " + cash);
      } else if (now - shopSince_ <= kPurchaseWait) {
        return true;
      } else {
        print_("match", "shop: the purchase brought nothing");
      }
      shop_ = Shop::Closing;
      return true;
    }
    case Shop::Closing:
      if (!inShop || ReactAndTap(now, kShopClose)) shop_ = Shop::Done;
      return true;
    case Shop::Done:
      break;
  }
  return false;
}

}  // namespace redoubt::app
