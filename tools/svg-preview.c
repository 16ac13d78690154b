/* Rasterises SVG files exactly as the game does (SDL2_image's nanosvg) and writes
   them side by side onto a checkerboard PNG, so art can be checked without the game.
   usage: svg-preview OUT.png SCALE FILE.svg...    (SCALE 1 = 100 px per world unit) */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    if (argc < 4) { fprintf(stderr, "usage: %s OUT.png SCALE FILE.svg...\n", argv[0]); return 2; }
    double scale = atof(argv[2]);
    int n = argc - 3, W = 0, H = 0;
    SDL_Surface **s = calloc(n, sizeof *s);
    for (int i = 0; i < n; ++i) {
        SDL_RWops *rw = SDL_RWFromFile(argv[3 + i], "rb");
        if (!rw) { fprintf(stderr, "%s: cannot open\n", argv[3 + i]); return 1; }
        SDL_Surface *probe = IMG_LoadSizedSVG_RW(rw, 0, 0);
        if (!probe) { fprintf(stderr, "%s: %s\n", argv[3 + i], IMG_GetError()); return 1; }
        int w = (int)(probe->w * scale), h = (int)(probe->h * scale);
        SDL_FreeSurface(probe);
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        s[i] = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        printf("%s: %dx%d\n", argv[3 + i], s[i]->w, s[i]->h);
        W += s[i]->w + 10; if (s[i]->h > H) H = s[i]->h;
    }
    SDL_Surface *out = SDL_CreateRGBSurfaceWithFormat(0, W + 10, H + 20, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < out->h; y += 16)
        for (int x = 0; x < out->w; x += 16) {
            SDL_Rect r = {x, y, 16, 16};
            Uint8 g = ((x / 16 + y / 16) % 2) ? 200 : 235;
            SDL_FillRect(out, &r, SDL_MapRGB(out->format, g, g, g));
        }
    int x = 10;
    for (int i = 0; i < n; ++i) {
        SDL_Rect d = {x, 10, s[i]->w, s[i]->h};
        SDL_BlitSurface(s[i], NULL, out, &d);
        x += s[i]->w + 10;
    }
    if (IMG_SavePNG(out, argv[1]) != 0) { fprintf(stderr, "%s\n", IMG_GetError()); return 1; }
    return 0;
}
