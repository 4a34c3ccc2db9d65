// Processes (being built).
