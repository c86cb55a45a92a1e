"""A small vector painter for the game's pictures: anti-aliased polygons,
gradients, soft shadows, TrueType text from the system's DejaVu fonts, and a
PNG writer. Python 3 standard library only."""
