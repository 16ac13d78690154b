#pragma once
// The SDL platform in four pieces, each mirrored by the other platforms: drawing, sound,
// touch and keys, and the services a phone offers.
#include "sdl_audio.h"
#include "sdl_input.h"
#include "sdl_renderer.h"
#include "sdl_services.h"
