// Keeps the support libraries non-empty.
