#include "app/Game.h"

const engine::Size Game::SCREEN_BASE_SIZE{640.0f, 960.0f};
engine::Size Game::SCREEN_SIZE;
engine::Vec2 Game::SCREEN_CENTER;
engine::Size Game::SCREEN_GL_SIZE;
