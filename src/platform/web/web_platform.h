#pragma once
// The web platform in four pieces, mirroring the SDL one: drawing, sound, touch and keys,
// and the services a phone's browser offers. web_page.js is the page's side of each.
#include "web_audio.h"
#include "web_input.h"
#include "web_renderer.h"
#include "web_services.h"
