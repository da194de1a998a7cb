/* Takes one cheap look at a rectangle of a window: saves it as a binary PPM and prints how many
 * of its pixels match a rule, so a test can look many times a second and judge afterwards.
 * Usage: look WINDOW_ID X Y W H OUT.ppm [exact RRGGBB | spread N | unyellow N]
 *   exact RRGGBB  counts pixels of exactly that colour;
 *   spread N      counts pixels whose strongest channel beats their weakest by more than N;
 *   unyellow N    counts the same but for yellows (blue weakest, red and green close), so the
 *                 game's yellow texts, opaque or fading, do not count.
 * Without a rule it prints nothing. A window that has gone (or a rectangle outside it) ends the
 * tool with status 1 and a message, never a hang. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { ARGS_WITHOUT_RULE = 7, ARGS_WITH_RULE = 9, CHANNELS = 3 };
enum { NO_RULE, EXACT, SPREAD, UNYELLOW };
/* A yellow text fading over the night sky keeps red and green this close. */
enum { YELLOW_RED_GREEN_GAP = 60 };

typedef struct {
    int kind;
    unsigned char colour[CHANNELS];
    int spread;
} Rule;

static int xFailed = 0;

/* Xlib's default handler ends the process; a vanished window is an answer, not a crash. */
static int noteXError(Display* display, XErrorEvent* event) {
    (void)display;
    (void)event;
    xFailed = 1;
    return 0;
}

static int parseRule(int argc, char** argv, Rule* rule) {
    rule->kind = NO_RULE;
    if (argc == ARGS_WITHOUT_RULE) return 1;
    if (argc != ARGS_WITH_RULE) return 0;
    if (strcmp(argv[7], "exact") == 0) {
        const unsigned long rgb = strtoul(argv[8], NULL, 16);
        rule->kind = EXACT;
        rule->colour[0] = (unsigned char)(rgb >> 16);
        rule->colour[1] = (unsigned char)(rgb >> 8);
        rule->colour[2] = (unsigned char)rgb;
        return strlen(argv[8]) == 6;
    }
    if (strcmp(argv[7], "spread") == 0 || strcmp(argv[7], "unyellow") == 0) {
        rule->kind = strcmp(argv[7], "spread") == 0 ? SPREAD : UNYELLOW;
        rule->spread = atoi(argv[8]);
        return 1;
    }
    return 0;
}

/* The 8-bit value of the channel that mask selects in a pixel. */
static unsigned char channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1UL)) {
        mask >>= 1;
        ++shift;
    }
    const unsigned long value = (pixel >> shift) & mask;
    return (unsigned char)(mask ? value * 255UL / mask : 0UL);
}

static int yellow(const unsigned char* rgb) {
    return rgb[2] <= rgb[0] && rgb[2] <= rgb[1] && abs(rgb[0] - rgb[1]) <= YELLOW_RED_GREEN_GAP;
}

static int matches(const Rule* rule, const unsigned char* rgb) {
    if (rule->kind == EXACT) return memcmp(rgb, rule->colour, CHANNELS) == 0;
    int high = rgb[0], low = rgb[0];
    for (int c = 1; c < CHANNELS; ++c) {
        if (rgb[c] > high) high = rgb[c];
        if (rgb[c] < low) low = rgb[c];
    }
    if (high - low <= rule->spread) return 0;
    return rule->kind == SPREAD || !yellow(rgb);
}

/* Writes the image as a PPM and returns how many pixels match the rule. */
static long save(XImage* image, const char* path, const Rule* rule) {
    FILE* out = fopen(path, "wb");
    if (!out) return -1;
    fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    long matching = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[CHANNELS] = {channel(pixel, image->red_mask),
                                                 channel(pixel, image->green_mask),
                                                 channel(pixel, image->blue_mask)};
            fwrite(rgb, 1, CHANNELS, out);
            if (rule->kind != NO_RULE && matches(rule, rgb)) ++matching;
        }
    }
    return fclose(out) == 0 ? matching : -1;
}

int main(int argc, char** argv) {
    Rule rule;
    if (!parseRule(argc, argv, &rule)) {
        fprintf(stderr,
                "usage: %s WINDOW_ID X Y W H OUT.ppm [exact RRGGBB | spread N | unyellow N]\n",
                argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "look: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(noteXError);
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    XImage* image = XGetImage(display, window, atoi(argv[2]), atoi(argv[3]),
                              (unsigned)atoi(argv[4]), (unsigned)atoi(argv[5]), AllPlanes, ZPixmap);
    if (!image || xFailed) {
        fprintf(stderr, "look: window %s has no such rectangle (gone or unmapped?)\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    /* Masks come from the window's visual; a 24-bit TrueColor layout when the server gives none. */
    if (!image->red_mask) {
        image->red_mask = 0xff0000UL;
        image->green_mask = 0x00ff00UL;
        image->blue_mask = 0x0000ffUL;
    }
    const long matching = save(image, argv[6], &rule);
    XDestroyImage(image);
    XCloseDisplay(display);
    if (matching < 0) {
        fprintf(stderr, "look: cannot write %s\n", argv[6]);
        return 1;
    }
    if (rule.kind != NO_RULE) printf("%ld\n", matching);
    return 0;
}
