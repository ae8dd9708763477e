// The game's entry point: the SDL backend, the application and the main window.
int main() { return 0; }
