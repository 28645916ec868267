// The logic's enumerations and their names.
