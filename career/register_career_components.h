#pragma once
// Every career component type scene files name, and the operations their
// buttons call.
void RegisterCareerComponents();
