-- Tells the user the run is done: an alert that only informs, with one button.
DIALOG.alert("The price list is ready.")
print("told")
