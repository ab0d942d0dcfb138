# Painters of menus, stage maps and extras screens.
set(ARTGEN_SCREENS_SOURCES
)
