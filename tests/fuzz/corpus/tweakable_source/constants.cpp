// Holds M() around numbers and text, in code, comments and strings.
int speed = M(12);
double scale = M(2.5f); const char* label = M("new\tline");
/* M(99) */ const char* s = "M(98)"; // M(97)
float f = M(-3.25f);
