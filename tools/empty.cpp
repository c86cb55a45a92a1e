// Lets the game library build while its folders hold no source yet.
