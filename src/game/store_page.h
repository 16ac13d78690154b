#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace dy {

// The store the game is published in; its app pages live under this address.
inline constexpr std::string_view kStoreAddress = "https://play.google.com";

// The store's page of this app, where a parent can rate it.
std::string storePageUrl(const Runtime& rt, std::string_view storeAddress);
// Hands that page to the system once a grown-up has passed the parental gate; the game
// itself stays where it is. `then` runs when the gate has closed, either way.
void openStorePage(Runtime& rt, std::string_view storeAddress, std::function<void()> then = {});

}  // namespace dy
