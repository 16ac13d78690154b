#pragma once
// The functions the page's script (web_page.js) gives the web platform.
extern "C" {
void dy_prepare(const char* dataDir);
int dy_ready();  // 0 preparing, 1 ready, -1 the first data pack did not arrive
int dy_data_arrived(const char* path);  // 1 once the file's pack is in and decoded
int dy_image_texture(const char* path, int w, int h, int* sizeOut);
char* dy_image_problem(const char* path);  // malloc'd
int dy_text_texture(const char* text, int px, int* sizeOut);
void dy_canvas_size(int* sizeOut);
int dy_audio_load(const char* path);
int dy_audio_play(int clip, int loop, float volume);
void dy_audio_stop(int voice);
int dy_audio_playing(int voice);
void dy_audio_hold(int held);
void dy_lock_landscape();
void dy_cursor_visible(int on);
void dy_open_url(const char* url);
int dy_online();
double dy_now();
char* dy_page_query();  // malloc'd
void dy_page_event(const char* kind, const char* detail);
int dy_page_paused();
}
