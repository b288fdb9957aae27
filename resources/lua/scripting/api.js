// Filters the sidebar's class list by the text of the search box.
document.addEventListener("DOMContentLoaded", function () {
    var filter = document.getElementById("api-filter");
    if (!filter) return;
    filter.addEventListener("input", function () {
        var text = filter.value.toLowerCase();
        var items = document.querySelectorAll("#api-classes li");
        for (var i = 0; i < items.length; i++)
            items[i].style.display = items[i].textContent.toLowerCase().indexOf(text) < 0 ? "none" : "";
    });
});
