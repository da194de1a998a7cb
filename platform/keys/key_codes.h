#pragma once

// Key codes the game asks about. The page sends them under these codes too: its contract's
// GAME_KEYS (packaging/web/contract.js), checked against these by tests/web/test_page_input.cpp.
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
