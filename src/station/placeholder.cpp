// Removed once the station sources exist.
