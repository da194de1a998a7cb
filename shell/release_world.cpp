/*
 * Clears state that is reached through static calls and so does not go away when a Program object
 * is destroyed.
 */
#include "shell/release_world.h"

#include "effects/message.h"
#include "effects/snowflake.h"
#include "platform/platform.h"
#include "world/house.h"
#include "world/player_state.h"
#include "world/present.h"

void releaseWorld() {
    TPresent::releaseAll();
    THouse::releaseAll();  // and the argue markers with the houses
    TSnowflake::releaseAll();
    TMessage::releaseAll();
    TPlayerState::reset();
    Input::reset();
}
