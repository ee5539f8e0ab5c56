// SDL2 window backend (being written).
