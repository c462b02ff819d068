// The ncursesw terminal backend.
